# The stand-in backend speaks HTTP through cpp-httplib and keeps its data in SQLite.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(SQLite3 REQUIRED)
target_link_libraries(harfriz-server_core PUBLIC PkgConfig::HTTPLIB SQLite::SQLite3)
