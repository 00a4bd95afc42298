# The headers of Apache httpd. Nothing links against the server: it provides its functions to the
# module when it loads it.

find_path(HTTPD_INCLUDE_DIR httpd.h PATH_SUFFIXES apache2 REQUIRED)
pkg_check_modules(Apr REQUIRED apr-1)

add_library(httpd_headers INTERFACE)
target_include_directories(httpd_headers SYSTEM INTERFACE ${HTTPD_INCLUDE_DIR} ${Apr_INCLUDE_DIRS})
# With this, httpd's macros check the type of a directive's function in C++ too.
target_compile_definitions(httpd_headers INTERFACE AP_HAVE_DESIGNATED_INITIALIZER)
