-- RDF/XML documents and what they mean, for both readers.
--
-- A text that starts with "!" is a whole document; any other is the content of an rdf:RDF element.
-- Triples are Turtle, one to a line; anonymous nodes are _:b1, _:b2, in the order of the document.

local documents = { base = "http://b/dir/doc" }

documents.prefixes = {
  e = "http://e/",
  rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
  xsd = "http://www.w3.org/2001/XMLSchema#",
  doc = documents.base .. "#",
}

function documents.text(text)
  if text:sub(1, 1) ~= "!" then text = "!<rdf:RDF NS>" .. text .. "</rdf:RDF>" end
  return (text:sub(2):gsub(" NS", ' xmlns:rdf="RDFNS" xmlns:e="http://e/"')
    :gsub("RDFNS", documents.prefixes.rdf):gsub("XSDNS", documents.prefixes.xsd))
end

local function about(properties)
  return '<rdf:Description rdf:about="http://e/s">' .. properties .. "</rdf:Description>"
end

-- The statement of e:s, and its reification as doc:r.
local function reified(predicate, object)
  return ([[
    e:s P O
    doc:r rdf:type rdf:Statement
    doc:r rdf:subject e:s
    doc:r rdf:predicate P
    doc:r rdf:object O
  ]]):gsub("[PO]", { P = predicate, O = object }) .. ""
end

local function xmlLiteral(name, attributes, content, text)
  return { name, about('<e:p rdf:parseType="Literal" ' .. attributes .. ">" .. content .. "</e:p>"),
    'e:s e:p "' .. text:gsub('"', '\\"') .. '"^^rdf:XMLLiteral' }
end

documents.valid = {
  { "the ways to name a node", [[
    <rdf:Description e:a="1" rdf:about="x" rdf:type="#T"/>
    <e:T rdf:ID="i" e:a="2"/> <e:T about="#i" e:a="3"/> <e:T rdf:about=""/>
    <e:T rdf:nodeID="genid1"/> <e:U/> <rdf:Description/>]], [[
    <http://b/dir/x> e:a "1"
    <http://b/dir/x> rdf:type doc:T
    doc:i e:a "2"
    doc:i rdf:type e:T
    doc:i e:a "3"
    <http://b/dir/doc> rdf:type e:T
    _:genid1 rdf:type e:T
    _:b1 rdf:type e:U]] },

  { "nested nodes", about "<e:p> <e:T> <e:q><rdf:Description rdf:about='#o'/></e:q> </e:T> </e:p>", [[
    e:s e:p _:b1
    _:b1 rdf:type e:T
    _:b1 e:q doc:o]] },

  { "a node as the document element",
    "!<e:T NS rdf:about='#s' e:a='1'><e:p><e:U rdf:ID='o'><e:q/></e:U></e:p></e:T>", [[
    doc:s rdf:type e:T
    doc:s e:a "1"
    doc:s e:p doc:o
    doc:o rdf:type e:U
    doc:o e:q ""]] },

  { "a text is one literal", about [==[
    <e:a>a &amp; b<!-- c --><![CDATA[ <c>]]>
d </e:a>
    <e:b>
      "quoted"</e:b>
    <e:c>"a" </e:c> <e:d>say "a"</e:d> <e:e>"</e:e> <e:f> </e:f>]==], [[
    e:s e:a "a & b <c>\nd "
    e:s e:b "quoted"
    e:s e:c "\"a\" "
    e:s e:d "say \"a\""
    e:s e:e "\""
    e:s e:f ""]] },

  { "languages and datatypes", [[
    <rdf:Description rdf:about="http://e/s" xml:lang="fr" e:a=' "1"'>
      <e:b xml:lang="de">2</e:b> <e:c>3</e:c> <e:d/> <e:e xml:lang="">4</e:e>
      <e:f rdf:datatype="XSDNSstring">5</e:f> <e:g rdf:datatype="#T"/>
    </rdf:Description>]] .. about "<e:h>6</e:h>", [[
    e:s e:a " \"1\""@fr
    e:s e:b "2"@de
    e:s e:c "3"@fr
    e:s e:d ""@fr
    e:s e:e "4"
    e:s e:f "5"
    e:s e:g ""^^doc:T
    e:s e:h "6"]] },

  { "objects from attributes, in any order", about [[
    <e:a e:k="1" rdf:resource="#o" rdf:type="#T"/>
    <e:b e:k="2" rdf:nodeID="n" e:l="3"/>
    <e:c rdf:type="#U" e:k="4"/>
    <e:d resource="#o"/>
    <e:e parseType="Resource"><e:k>5</e:k></e:e>]], [[
    e:s e:a doc:o
    doc:o e:k "1"
    doc:o rdf:type doc:T
    e:s e:b _:n
    _:n e:k "2"
    _:n e:l "3"
    e:s e:c _:b1
    _:b1 rdf:type doc:U
    _:b1 e:k "4"
    e:s e:d doc:o
    e:s e:e _:b2
    _:b2 e:k "5"]] },

  { "members", [[
    <rdf:Seq rdf:ID="s" e:a="1">
      <rdf:li/> <rdf:li rdf:datatype="#T">2</rdf:li> <e:p rdf:nodeID="n"/> <rdf:_9>9</rdf:_9>
      <rdf:li e:k="3" rdf:resource="#o"/>
      <rdf:li><rdf:Bag><rdf:li rdf:parseType="Resource"><rdf:li>4</rdf:li></rdf:li></rdf:Bag></rdf:li>
      <rdf:li><rdf:Alt/></rdf:li>
    </rdf:Seq>]], [[
    doc:s rdf:type rdf:Seq
    doc:s e:a "1"
    doc:s rdf:_1 ""
    doc:s rdf:_2 "2"^^doc:T
    doc:s e:p _:n
    doc:s rdf:_9 "9"
    doc:s rdf:_3 doc:o
    doc:o e:k "3"
    doc:s rdf:_4 _:b1
    _:b1 rdf:type rdf:Bag
    _:b1 rdf:_1 _:b2
    _:b2 rdf:_1 "4"
    doc:s rdf:_5 _:b3
    _:b3 rdf:type rdf:Alt]] },

  { "collections", about [[
    <e:none rdf:parseType="Collection"/>
    <e:p rdf:parseType="Collection">
      <rdf:Description rdf:ID="x"><e:q rdf:parseType="Collection"><e:T/></e:q></rdf:Description>
      <rdf:Bag rdf:nodeID="n"><rdf:li>1</rdf:li></rdf:Bag>
    </e:p>]], [[
    e:s e:none rdf:nil
    e:s e:p _:b1
    _:b1 rdf:first doc:x
    doc:x e:q _:b2
    _:b2 rdf:first _:b3
    _:b3 rdf:type e:T
    _:b2 rdf:rest rdf:nil
    _:b1 rdf:rest _:b4
    _:b4 rdf:first _:n
    _:n rdf:type rdf:Bag
    _:n rdf:_1 "1"
    _:b4 rdf:rest rdf:nil]] },

  { "reifying a text", about "<e:p rdf:ID='r'>1</e:p>", reified("e:p", '"1"') },
  { "reifying a link, not the node's attribute",
    about "<e:p rdf:ID='r'><rdf:Description e:a='1'/></e:p>", reified("e:p", "_:b1") .. '_:b1 e:a "1"' },
  { "reifying a member", about "<rdf:li e:a='1' rdf:ID='r'/>", reified("rdf:_1", "_:b1") .. '_:b1 e:a "1"' },
  { "reifying a collection", about "<e:p rdf:parseType='Collection' rdf:ID='r'/><e:q/>",
    reified("e:p", "rdf:nil") .. 'e:s e:q ""' },
  { "reifying an XML literal", about "<e:p rdf:parseType='Literal' rdf:ID='r'><a/></e:p>",
    reified("e:p", '"<a></a>"^^rdf:XMLLiteral') },

  { "bases nest and end", [[
    <rdf:Description rdf:about="s" xml:base="sub/page#f">
      <e:a xml:base="../../up/" rdf:resource="o"/> <e:b rdf:resource="#o"/>
      <e:c xml:base="http://c"><e:T rdf:ID="o"/></e:c>
    </rdf:Description> <e:T rdf:ID="o"/>]], [[
    <http://b/dir/sub/s> e:a <http://b/up/o>
    <http://b/dir/sub/s> e:b <http://b/dir/sub/page#o>
    <http://b/dir/sub/s> e:c <http://c/#o>
    <http://c/#o> rdf:type e:T
    doc:o rdf:type e:T]] },

  { "names mean what their namespace makes them", [[!
    <RDF xmlns="RDFNS" xmlns:e="http://e/" xmlns:rdf="http://e/not-">
      <Description about="#s" rdf:about="1" XMLreserved="0" xml:space="preserve">
        <li xmlns:e="http://e/in-" e:a="2"/> <li xmlns="http://e/"><Seq/></li> <e:b/>
      </Description>
    </RDF>]], [[
    doc:s e:not-about "1"
    doc:s rdf:_1 _:b1
    _:b1 e:in-a "2"
    doc:s e:li _:b2
    _:b2 rdf:type e:Seq
    doc:s e:b ""]] },

  { "entities and encodings", [[!<?xml version="1.0" encoding="ISO-8859-1"?>
    <!DOCTYPE rdf:RDF SYSTEM "unread.dtd" [<!ENTITY % p "<!ENTITY e 'http://e/'>"> %p;]>
    <rdf:Description NS rdf:about="&e;s" e:p="&lt;&#33;]] .. '\233"/>', 'e:s e:p "<!\195\169"' },

  xmlLiteral("an XML literal keeps its text", "xml:lang='fr'", ' "a" &amp; &lt;&gt;&#13;<!--c--><?p d?>',
    ' "a" &amp; &lt;&gt;&#xD;<!--c--><?p d?>'),
  xmlLiteral("an XML literal sorts and escapes attributes", "",
    [[<a xml:lang='x' z='"&amp;&lt;>&#10;' e:b='' y=''/>]],
    '<a xmlns:e="http://e/" y="" z="&quot;&amp;&lt;>&#xA;" e:b="" xml:lang="x"></a>'),
  xmlLiteral("an XML literal declares each namespace where it is first used", "xmlns='d:'",
    "<e:a xmlns:unused='u:'><e:b/><c><d xmlns=''/></c></e:a><e:a xmlns:e='f:'/><e:a/>",
    '<e:a xmlns:e="http://e/"><e:b></e:b><c xmlns="d:"><d xmlns=""></d></c></e:a>' ..
    '<e:a xmlns:e="f:"></e:a><e:a xmlns:e="http://e/"></e:a>'),
  xmlLiteral("an attribute after the parse type is a namespace of the literal", "h='h:'", "<a><h:b/></a>",
    '<a xmlns:h="h:"><h:b></h:b></a>'),
  { "an unknown parse type is Literal", about "<e:p rdf:parseType='Other'>a</e:p>",
    'e:s e:p "a"^^rdf:XMLLiteral' },
}

-- Messages count one line more than an editor does.
local function semantic(reason) return "Semantic error at line 2\t" .. reason end

documents.refused = {
  { "another prefix for RDF", "<e:T xmlns:r='RDFNS'/>",
    semantic "not using conventional prefix 'rdf' for rdf namespace" },
  { "a name that is not first", "<e:T e:a='1' rdf:about='s'/>", semantic "no rdf:about for this node" },
  { "a labelled container", "<rdf:Seq rdf:nodeID='n'/>", semantic "blank node bad named" },
  { "a collection as a member", "<rdf:Bag><e:p rdf:ID='r' rdf:parseType='Collection'/></rdf:Bag>",
    semantic "unexpected rdf:parseType" },
  { "aboutEach", "<rdf:aboutEachPrefix/>", semantic "rdf:aboutEach is not taken in account" },
  { "a prefix whose scope has ended", "<e:T xmlns:x='x:'/>\n\n<x:T\n/>",
    "Semantic error at line 4\tprefix 'x' not declared" },
  { "no default namespace", "<T/>", semantic "prefix '' not declared" },
  { "text in a node", about "<e:p><e:T>text</e:T></e:p>", semantic "text where an element is expected" },
  { "text before a node", about "<e:p>x<e:T/></e:p>", semantic "a second object for a property element" },
  { "text after a node", about "<e:p><e:T/> x</e:p>", semantic "a second object for a property element" },
  { "two nodes", about "<e:p><e:T/> <e:U/></e:p>", semantic "a second object for a property element" },
  { "a member of nothing", "<rdf:li/>", semantic "rdf:li where a node element is expected" },
  { "a mismatched tag", "<e:T>\n\n\n</e:U>", "Parse error at line 5\tmismatched tag" },
  { "nothing at all", "!", "Parse error at line 2\tno element found" },
  { "an external entity", "!<!DOCTYPE d [<!ENTITY x SYSTEM '/etc/passwd'>]><e:T NS><e:p>&x;</e:p></e:T>",
    "Parse error at line 2\terror in processing external entity reference" },
  { "an entity of an unread DTD", "!<!DOCTYPE d SYSTEM 'unread.dtd'><e:T NS><e:p>&x;</e:p></e:T>",
    "Parse error at line 2\tundefined entity" },
  { "the same in an attribute", "!<!DOCTYPE d SYSTEM 'unread.dtd' [<!ENTITY y '&x;'>]><e:T NS about='&y;'/>",
    "Parse error at line 2\tundefined entity" },
  { "the same after a parameter entity", "!<!DOCTYPE d [<!ENTITY % p ''> %p;]><e:T NS about='&x;'/>",
    "Parse error at line 2\tundefined entity" },

  -- Small documents that would take gigabytes.
  { "bases that grow", "<e:T>" .. ("<e:p xml:base='" .. ("a"):rep(99) .. "/' parseType='Resource'>"):rep(200),
    semantic "RFC 2396 error for base" },
  { "bases without end", "<e:T>" .. ("<e:p xml:base='' parseType='Resource'>"):rep(1000),
    semantic "RFC 2396 error for base" },
  { "an XML literal that repeats its namespace", "<e:T><e:p parseType='Literal'><a xmlns:x='" ..
    ("x"):rep(16000) .. "'>" .. ("<x:a/>"):rep(1100), semantic "string too long" },
}

return documents
