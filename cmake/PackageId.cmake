# Sets packageId to NAME-VERSION-HASH. The hash is that of the sources themselves, so it needs no
# version control and tells apart any two builds of different code.

file(GLOB_RECURSE sources cli/*.cpp cli/*.h src/*.cpp src/*.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})

set(buildHash "")
foreach(source IN LISTS sources)
  file(SHA256 "${source}" sourceHash)
  string(SHA256 buildHash "${buildHash}${sourceHash}")
endforeach()
string(SUBSTRING "${buildHash}" 0 12 buildHash)

set(packageId "${PROJECT_NAME}-${PROJECT_VERSION}-${buildHash}")
