// Reads an update one operation at a time. Names are looked up as they are read, so an operation
// sees what the earlier ones have made, provided that each is carried out before the next is asked
// for. Throws as a TokenReader does.
#pragma once

#include <memory>
#include <string_view>

#include "query/syntax/parser.h"
#include "query/syntax/query.h"
#include "query/syntax/update_operation.h"

namespace orlax {

class UpdateParser : public SparqlParser {
 public:
  // Reads the prologue into `request`, to which each operation adds its variables.
  // `graphsMustExist` refuses an unknown graph as the target of triples.
  UpdateParser(std::string_view text, COutStream& messages, Query& request, bool graphsMustExist);

  // Null at the end of the text.
  std::unique_ptr<SUpdate_t> parseOperation();

 private:
  static constexpr TokenSet kStartsOperation = {token::kInsert, token::kDelete, token::kModify,
                                                token::kLoad,   token::kClear,  token::kDrop,
                                                token::kCreate};

  void parseInsertOrDelete(SUpdate_t& operation, bool inserts);
  void parseModify(SUpdate_t& operation);
  void parseLoad(SUpdate_t& operation);
  void parseClear(SUpdate_t& operation);
  void parseDropOrCreate(SUpdate_t& operation, SUpdate_t::Kind kind);
  void parseTarget(SUpdate_t& operation);
  void parseOptionalWhere(SUpdate_t& operation);

  bool graphsMustExist_;
};

}  // namespace orlax
