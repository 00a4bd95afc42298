-- The shipped configuration and its example pages, started as `./dev serve` starts them.
local httpd = require "httpd"
local quote = httpd.quote

local SERVE = debug.getinfo(1, "S").source:match("^@(.*/)") .. "../../tools/serve.sh"
-- Only this user can enter the scratch directory, as may be so with a checkout.
local STORE, OUTPUT = scratch("a store"), scratch("output")
local process, processId, url

local function start(password)
  local port = httpd.onFreePort(function(port)
    scratch("output", "")
    local command = ("%s ORLAX_PASSWORD=%s %s %s %s %d > %s 2>&1"):format(httpd.ENVIRONMENT,
      password, quote(SERVE), quote(httpd.LIBRARIES), quote(STORE), port, quote(OUTPUT))
    process = io.popen("unset LD_PRELOAD; " .. command .. " & echo $!; wait $!; echo $?")
    processId = process:read("*l")
    local function isServing() return readFile(OUTPUT):find("sparql=") end
    httpd.waitUntil("it serves or fails", function()
      return isServing() or not httpd.exists("/proc/" .. processId)
    end)
    if isServing() then return end
    process:close()
    process = nil
    return readFile(OUTPUT)
  end)
  url = "http://127.0.0.1:" .. port
end

local function stop()
  if not process then return end
  httpd.run("kill " .. processId)
  local status = process:read("*l")
  process:close()
  process = nil
  expectEqual(status, "0")
  expectEqual(select(2, shell(httpd.CURL .. " " .. url)), 7)  -- nothing listens
end
finally(stop)

-- The status of an update; the rest are curl's arguments.
local function postUpdate(update, ...)
  return httpd.fetch(url .. "/store?update", "--data-urlencode", "sparql=" .. update, ...).status
end

local function insertTauber(...)
  return postUpdate([[PREFIX : <http://example.org/rivers#>
    INSERT DATA { :Tauber :name "Tauber <&>" ; :length 130 ; :flowsInto :Main }]], ...)
end

start("")

test("a POST needs the password that was made up", function()
  expectEqual(insertTauber(), 401)
  expectEqual(insertTauber("-u", "editor:wrong"), 401)
  expectEqual(insertTauber("-u", readFile(OUTPUT):match("editor:%x+")), 200)
end)

local function holds(pattern)
  local query = "PREFIX : <http://example.org/rivers#> ASK { " .. pattern .. " }"
  local reply = httpd.fetch(url .. "/store", "-G", "--data-urlencode", "query=" .. query)
  return httpd.xpath(reply.body, "string(//*[local-name()='boolean'])") == "true"
end

-- The processes that `parent` started, with their program names. There may be none at the moment,
-- as between the end of a child and the start of the next: ps then lists nothing, and fails.
local function children(parent)
  local found = {}
  local listing, status = shell("ps -o pid=,comm= --ppid " .. parent)
  assert(status == 0 or listing == "", listing)
  for id, name in listing:gmatch("(%d+) +(%S+)") do
    found[#found + 1] = {id = id, name = name}
  end
  return found
end

local function httpdChild()
  for _, process in ipairs(children(processId)) do
    if process.name == "apache2" then return (children(process.id)[1] or {}).id end
  end
end

stop()
start("chosen")

test("an acknowledged update outlasts a restart", function()
  assert(holds ':Tauber :length 130')
end)

test("a chosen password works and is not shown", function()
  expectEqual(insertTauber("-u", "editor:chosen"), 200)
  assert(not readFile(OUTPUT):find("chosen"))
end)

test("an acknowledged update outlasts a killed child", function()
  local update = "PREFIX : <http://example.org/rivers#> INSERT DATA { :Tauber :mouth :Wertheim }"
  expectEqual(postUpdate(update, "-u", "editor:chosen"), 200)
  local child = httpdChild()
  httpd.run("kill -9 " .. child)
  httpd.waitUntil("another child serves", function()
    local now = httpdChild()
    return now and now ~= child
  end)
  assert(holds ':Tauber :mouth :Wertheim')
end)

test("the example page shows the store, and its links lead somewhere", function()
  local page = httpd.fetch(url .. "/").body
  expectContains(page, "<td>Tauber &lt;&amp;><td>130 km<td>Main")
  for link in page:gmatch('href="/?(.-)"') do
    expectEqual({link, httpd.fetch(url .. "/" .. link).status}, {link, 200})
  end
end)

test("the example page's query runs on a page of rows", function()
  local page = httpd.fetch(url .. "/").body
  local form = '<form action="(.-)">%s*<textarea name="query"[^>]*>(.-)</textarea>'
  local action, shown = page:match(form)
  local query = shown:gsub("&lt;", "<"):gsub("&quot;", '"'):gsub("&amp;", "&")
  local answer = httpd.fetch(url .. "/" .. action, "-G", "--data-urlencode", "query=" .. query)
  expectEqual({answer.status, answer.type}, {200, "text/html; charset=utf-8"})
  expectContains(answer.body, "<tr><td>Tauber &lt;&amp;><td>130<td>Main\n")
  expectContains(answer.body, "<tr><td>Rhine<td>1233<td>\n")

  local update = [[PREFIX : <http://example.org/rivers#>
    INSERT DATA { :Tauber :slope 1e999, "-INF"^^<http://www.w3.org/2001/XMLSchema#double>,
                                     "NaN"^^<http://www.w3.org/2001/XMLSchema#double> }]]
  expectEqual(postUpdate(update, "-u", "editor:chosen"), 200)
  for _, case in ipairs {
    {"ASK { ?s ?p ?o }", 200, "<p>Yes.</p>"},
    {"SELECT ?s { ?r <http://example.org/rivers#slope> ?s } ORDER BY ?s", 200,
     "<tr><td>-INF\n<tr><td>INF\n<tr><td>NaN\n"},
    {"DESCRIBE <nothing>", 200, "<p>No triples.</p>"},
    {'# the river\nDESCRIBE ?r { ?r <http://example.org/rivers#name> "Blies" }', 200,
     "<pre>&lt;http://example.org/rivers#Blies>  a &lt;http://example.org/rivers#River> ;"},
    {'SELECT ?s { ?s ?p "<b>" }', 200, "<p>0 rows</p>"},
    {"SELECT <&> {", 400, "<pre>SPARQL error"},
    {"INSERT DATA { <a> <b> <c> }", 400, "Skipping unexpected INSERT"},
  } do
    local reply = httpd.fetch(url .. "/query.lhtml", "-G", "--data-urlencode", "query=" .. case[1])
    expectEqual(reply.status, case[2])
    expectContains(reply.body, case[3])
    local shown = case[1]:gsub("&", "&amp;"):gsub("<", "&lt;"):gsub('"', "&quot;")
    expectContains(reply.body, ">" .. shown .. "\n</textarea>")
  end
end)

test("the example script", function()
  expectEqual(httpd.fetch(url .. "/feeds.lua?river=Saar").body,
              "Saar feeds Moselle\nSaar feeds Rhine\n")
  expectEqual(httpd.fetch(url .. "/feeds.lua").status, 404)
end)
