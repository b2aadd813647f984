# Every outside library comes from Debian (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The C++ build of Lua: a Lua error unwinds as a C++ exception, so destructors run.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4-c++)

if(QZ_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QZ_BUILD_BENCH AND NOT QZ_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
