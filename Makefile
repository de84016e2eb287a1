# Shortcuts over CMake. Each one first installs the Debian packages that it needs.

BUILD ?= build/release
CMAKE_FLAGS ?=
JOBS := $(shell nproc)
MAKEFLAGS += --no-print-directory

CORPUS ?= examples/lighthouse.txt
METHOD ?= linear
export CORPUS METHOD

.PHONY: program run test bench lint clean

# Quiet, and with its hands off the standard streams, which belong to the program in `make run`.
program:
	@scripts/require-packages g++ cmake
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) </dev/null >/dev/null
	@cmake --build $(BUILD) --target corvane -j $(JOBS) </dev/null >/dev/null

run: program
	@$(BUILD)/corvane "$$CORPUS" "$$METHOD"

test:
	@scripts/require-packages g++ cmake libgtest-dev locales
	cmake -S . -B $(BUILD) -DCMAKE_REQUIRE_FIND_PACKAGE_GTest=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --no-tests=error

bench: program
	@scripts/require-packages hyperfine time mawk dict-gcide bible-kjv bible-kjv-text
	@bench/run $(BUILD)/corvane build/bench

lint:
	@scripts/require-packages g++ cmake clang-format clang-tidy
	cmake -S . -B $(BUILD)
	find cli src tests -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror
	find cli src -name '*.cpp' | xargs -n 1 -P $(JOBS) \
	  clang-tidy --quiet --config-file=.clang-tidy -p $(BUILD)

clean:
	rm -rf build
