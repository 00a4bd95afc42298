-- Each expression is true, false or in error; an error passes neither as it is nor negated.

local q = require "queries"

q.load [[
  :s :iri :thing ; :blank _:b ; :text "Chat"@en-GB ; :decimal 2.50 ; :typed "t"^^:type ;
     :date "2001-02-03T04:05:06Z"^^xsd:dateTime ; :nan "NaN"^^xsd:double ;
     :pattern "^c.A" ; :broken "(" .
]]
local where = [[:s :iri ?iri ; :blank ?blank ; :text ?text ; :decimal ?decimal ; :typed ?typed ;
                   :date ?date ; :nan ?nan ; :pattern ?pattern ; :broken ?broken]]

local function passes(expression) return q.ask(("ASK { %s FILTER (%s) }"):format(where, expression)) end

local function check(kind, expressions, asIs, negated, asOperand)
  for _, expression in ipairs(expressions) do
    test(kind .. ": " .. expression, function()
      expectEqual({passes(expression), passes("!(" .. expression .. ")")}, {asIs, negated})
      local nested = "(!(" .. expression .. ")) = "
      expectEqual({passes(nested .. "false"), passes(nested .. "true")}, asOperand)
    end)
  end
end

check("true", {
  "true", "1", "0.5", "?decimal", '"a"', "?text", "lang(?text)",
  "2 = 2.0", "?decimal = 2.5", "?decimal < 10", "3000000000 > 2147483647", '"2" != 2',
  '"10" < "9"', '"a" < "a"@en', '"a" <= "a"', "false < true", "?iri >= ?iri", "?iri != ?blank",
  '?text = "Chat"@EN-gb', '?text != "Chat"', '"" = ""', '?iri < 1', "?nan != ?nan",
  '?date > "1960-01-01T00:00:00Z"^^xsd:dateTime', '?typed = "t"^^:type',
  '"t"^^:x = "t"^^:x', '"t"^^:x != "t"^^:y', '?typed != "t"^^:x',
  "1 + 2 * 3 = 7", "8 - 2 - 1 = 5", "1 / 2 = 0.5", "-?decimal = 0 - 2.5", "1 - -1 = +2",
  'str(datatype(1 + 1)) = "' .. q.xsd .. 'double"',
  "(1 < 2) = true", "(1 < 2) != (2 < 1)", "bound(?unbound) = false", "(0 || 1 && 1) = true",
  "1 || ?unbound", "1 / 0 = 1 || 1", "0 || (0 || 1)", "1 && 1 && !0", "!(?unbound && 0)",
  "(0 && 1) || (1 && (0 || 1))",
  "bound(?iri)", "isIRI(?iri)", "isURI(datatype(1))", "isBlank(?blank)", "isLiteral(1)",
  'isLiteral("")', 'isLiteral("x"^^:nothing)',
  "sameTerm(?iri, ?iri)", "sameTerm(?nan, ?nan)", 'sameTerm(5, "05"^^xsd:integer)',
  'sameTerm(str(?text), "Chat")', 'str(?iri) = "http://test/thing"', 'str(12) = "12"',
  'str(true) = "true"', 'str(?decimal) = "2.50"', 'str(?date) = "2001-02-03T04:05:06Z"',
  'str(?nan) = "NaN"', 'str(-1e999) = "-INF"',
  'str(str(lang(?text))) = "en-gb"', "str(?text) != str(?typed)", 'lang(5) = ""', 'lang(?typed) = ""',
  'str(datatype("x"^^:nothing)) = "http://test/nothing"', 'datatype(?text) = datatype("")',
  'datatype("x"^^:x) != datatype("x"^^:y)',
  'langMatches(lang(?text), "*")', 'langMatches(lang(?text), "EN")', 'langMatches("en-GB", "en-gb")',
  'langMatches("gsw-CH", "gsw")',
  'regex(?text, "hat")', 'regex(?text, "cHAT", "xi")', 'regex("", "", "i")', 'regex(?iri, "test/th")',
  'regex(?decimal, "50$")', 'regex("É", "^é$", "i")', [[regex("a.b", "a\\.b")]],
  [[regex("a\nb", "^b", "m")]], 'regex(?text, ?pattern, "i")', 'regex("cHA", ?pattern)',
  'regex("A", "a", ?text) || regex("A", str("a"), "i")',
}, true, false, {true, false})

check("false", {
  "false", "0", "0.0", "?nan", '""', '"0.0"^^xsd:decimal', "lang(1)", "1 - 1", "!1",
  "1 = 2", "1 > 1", "?nan = ?nan", "?nan < 1", "?nan <= 1", "?nan > 1", "?nan >= 1", "?text < 3",
  "?unbound && 0", "0 && 1 / 0", "0 || 0", "!(1 || ?unbound)",
  "bound(?unbound)", "isIRI(?blank)", 'isIRI("x"^^:nothing)', "isBlank(?iri)", "isLiteral(?iri)",
  "sameTerm(2, 2.0)", 'sameTerm(?decimal, "2.5"^^xsd:decimal)', 'sameTerm(?text, "Chat")',
  'langMatches("", "*")', 'langMatches("eng", "en")', 'langMatches("en", "en-GB")',
  'regex(?text, "chat")', [[regex("axb", "a\\.b")]], [[regex("a\nb", "^b")]],
  "regex(?text, ?pattern)", 'regex("\255", ".")',
}, false, true, {false, true})

check("error", {
  "?unbound", "?iri", "?date", "?typed", "?unbound = ?unbound", "?unbound != 1", "?unbound < 1",
  "1 / 0 = 1", "1 / 0.0", "?text + 1 != 0", "-?iri", "(?unbound = 1) = false",
  "1 && ?unbound", "?unbound || 0", 'str(?blank) != ""', 'lang(?iri) = ""', "datatype(?iri) = ?iri",
  "isLiteral(1 / 0)", 'regex(str(?unbound), "")', "isIRI(?unbound) = false",
}, false, false, {false, false})

check("a failed call", {
  "isIRI(?unbound)", "sameTerm(?unbound, ?unbound)", 'regex(5, "5")', "regex(?text, ?broken)",
  "regex(?text, ?iri)", "lang(?iri)",
}, false, true, {false, false})

test("a pattern gives the same answers before and after it is made machine code", function()
  local triples = {':long :v "' .. ("ab"):rep(1000) .. '" .'}
  for i = 1, 100 do triples[#triples + 1] = (':s :v "%d", "é%d" .'):format(i, i) end
  q.load(table.concat(triples))
  expectEqual(#q.rows 'SELECT ?v { ?s :v ?v FILTER regex(?v, "^..0$") }', 10)
  expectEqual(#q.rows 'SELECT ?t { :s :v ?t . :long :v ?v FILTER regex(?v, "^(((a)|(b))+?)*$") }', 200)
end)

test("a search that is given up is an error, not a mismatch", function()
  expectError("regex match of '", q.ask,
              'ASK { FILTER regex("' .. ("a"):rep(40) .. '!", "(*LIMIT_MATCH=1000)^(a+)+$") }')
end)
