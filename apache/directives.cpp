/*
 * Turns the Orlax directives of httpd's configuration into fields of one record per server. httpd
 * has createServerConfig make the record, then calls the setter that kDirectives names for each
 * directive it meets. The setters find the record through configOf and return null, or an error
 * text for httpd to report. OrlaxRoot differs: it leaves the record alone and loads the main
 * library at once.
 */
#include "apache/directives.h"

#include <new>
#include <optional>
#include <string_view>

#include "store/support/numbers.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using Config = ModuleServerConfig;

bool isTrue(std::string_view argument) {
  return argument == "1" || equalsIgnoringCase(argument, "true");
}

const char* setRoot(cmd_parms* command, void* /*directory*/, const char* argument) {
  return loadMainLibrary(*command, argument);
}

// The field is a template argument, so one body serves several directives while each instance
// keeps the plain signature that httpd calls.
template <const char* Config::*field>
const char* setText(cmd_parms* command, void* /*directory*/, const char* argument) {
  // Only the pointer is stored. httpd takes directive arguments from the configuration's pool, so
  // the text lasts as long as the record.
  configOf(command->server)->*field = argument;
  return nullptr;
}

template <int32_t Config::*field>
const char* setSize(cmd_parms* command, void* /*directory*/, const char* argument) {
  const std::optional<int32_t> size = leadingInteger(argument);
  // Zero is accepted; a negative number gets the same usage text as an argument without a number.
  if (!size || *size < 0) return command->cmd->errmsg;
  configOf(command->server)->*field = *size;
  return nullptr;
}

template <int32_t Config::*field>
const char* setSwitch(cmd_parms* command, void* /*directory*/, const char* argument) {
  // Stores 1 or 0: "TRUE" gives 1, while "on" gives 0 without an error.
  configOf(command->server)->*field = isTrue(argument);
  return nullptr;
}

// Unlike the other switches, this one is never turned off again.
const char* setTruncate(cmd_parms* command, void* /*directory*/, const char* argument) {
  if (isTrue(argument)) configOf(command->server)->truncate = 1;
  return nullptr;
}

constexpr command_rec directive(const char* name, decltype(setRoot)* function, const char* usage) {
  // TAKE1 makes httpd refuse any count of arguments but one before the setter runs, and RSRC_CONF
  // bars these directives from directory sections and .htaccess files.
  return AP_INIT_TAKE1(name, function, nullptr, RSRC_CONF, usage);
}

}  // namespace

const command_rec kDirectives[] = {
    directive("OrlaxRoot", setRoot, "OrlaxRoot: no dllName."),
    directive("OrlaxFilename", setText<&Config::filename>, "OrlaxFilename: no filename."),
    directive("OrlaxInitfile", setText<&Config::initFile>, "OrlaxInitfile: no filename."),
    directive("OrlaxDefaultURI", setText<&Config::defaultURI>, "OrlaxDefaultURI: no URI."),
    directive("OrlaxTruncate", setTruncate, "OrlaxTruncate: no true or false."),
    directive("OrlaxPoolsize", setSize<&Config::poolSize>, "OrlaxPoolsize: error."),
    directive("OrlaxInitindex", setSize<&Config::initIndex>, "OrlaxInitindex: error."),
    directive("OrlaxQuantum", setSize<&Config::quantum>, "OrlaxQuantum: error."),
    directive("OrlaxSafe", setSwitch<&Config::safe>, "OrlaxSafe: error."),
    directive("OrlaxNobuffer", setSwitch<&Config::noBuffer>, "OrlaxNobuffer: error."),
    directive("OrlaxWritethrough", setSwitch<&Config::writeThrough>, "OrlaxWritethrough: error."),
    {},
};

void* createServerConfig(apr_pool_t* pool, server_rec* /*server*/) {
  // Pool memory is raw, so the record is constructed in place. The pool later frees it without
  // running a destructor.
  return new (apr_palloc(pool, sizeof(Config))) Config;
}

ModuleServerConfig* configOf(const server_rec* server) {
  return static_cast<Config*>(ap_get_module_config(server->module_config, &orlaxdb_module));
}

}  // namespace orlax
