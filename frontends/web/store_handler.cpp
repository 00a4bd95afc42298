/*
 * Dispatches a request to one action and sends what that action left in the reply. The store is
 * opened first, then GET chooses by the parameters of the query string and POST by the query
 * string as a whole. GET actions fill the shared Reply, while POST actions only change the store
 * and report failure by throwing. Bytes leave at the very end, so an exception from an earlier
 * step reaches the caller before anything is sent.
 */
#include "frontends/web/store_handler.h"

#include <stdexcept>

#include "frontends/open_close.h"
#include "frontends/transaction.h"
#include "frontends/web/catalogue.h"
#include "frontends/web/export_actions.h"
#include "frontends/web/post_actions.h"
#include "frontends/web/query_action.h"
#include "frontends/web/url_encoded.h"
#include "frontends/web/web_open.h"
#include "store/engine/memory_statistics.h"
#include "store/model/store.h"
#include "store/support/text.h"

namespace orlax {
namespace {

void informationPage(const ModuleServerConfig& config, Reply& reply) {
  reply.body << "OrlaxDB version =\t" << kVersion << '\n'
             << "database file =\t" << config.filename << '\n'
             << "defaultURI =\t\t" << (config.defaultURI ? config.defaultURI : "") << '\n'
             << "database opened =\t" << booleanText(isDatabaseOpen()) << "\n\n";
}

void memoryPage(Reply& reply) {
  // Keeps the store from changing while its statistics are printed into the reply.
  const WriteTransaction exclusive;
  printMemoryStatistics(theStore(), reply.body);
}

void getAction(const WebRequest& request, const ModuleServerConfig& config, Reply& reply) {
  // Decoding overwrites its input, so it works on a copy. The parameters point into that copy,
  // which must therefore outlive the action called below.
  std::string decoded(request.queryString());
  const ParameterMap parameters = decodeUrlEncoded(decoded);
  const auto parameter = [&](std::string_view name) { return findParameter(parameters, name); };
  const auto format = parameter("format");
  const bool asRdf = format && equalsIgnoringCase(*format, "rdf");

  // The first match wins: a request with both `graph` and `query` exports the graph. Presence is
  // what counts, so "graphs" without a value is enough.
  if (const auto uri = parameter("graph")) return graphExport(request, *uri, format, reply);
  if (const auto query = parameter("query")) return queryAction(request, *query, format, reply);
  if (parameter("graphs")) return graphsCatalogue(request, asRdf, reply);
  if (parameter("rules")) return rulesCatalogue(request, asRdf, reply);
  if (const auto uri = parameter("rule")) return ruleExport(*uri, reply);
  if (parameter("infos")) return informationPage(config, reply);
  if (parameter("memory")) return memoryPage(reply);
  throw std::runtime_error(concat("unknown action for OrlaxDB GET: ", request.queryString()));
}

void postAction(WebRequest& request) {
  const std::string_view action = request.queryString();
  // The whole query string is compared, so "upload&x=1" is an unknown action.
  if (equalsIgnoringCase(action, "upload")) return uploadAction(request);
  if (equalsIgnoringCase(action, "update")) return updateAction(request);
  throw std::runtime_error(concat("unknown action for OrlaxDB POST: ", action));
}

}  // namespace

void storeRequestHandler(WebRequest& request, const ModuleServerConfig& config) {
  openStoreFromServerConfig(config);
  Reply reply;
  if (request.isGet()) {
    getAction(request, config, reply);
  } else if (request.isPost()) {
    postAction(request);
  } else {
    throw std::runtime_error(concat("unknown method '", request.method(), "' for OrlaxDB"));
  }
  // After a POST the reply still has its initial values, so the client gets status 200 and an
  // empty body.
  request.setStatus(reply.status);
  request.setContentType(reply.contentType);
  request.send(reply.body.view());
}

}  // namespace orlax
