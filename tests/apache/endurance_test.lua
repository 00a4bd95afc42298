local httpd = require "httpd"
local DONE, encode, quote = httpd.DONE, httpd.encode, httpd.quote

local server = httpd.start("OrlaxPoolsize 32768\nOrlaxQuantum 16777216")

local function count(text, pattern) return select(2, text:gsub(pattern, "")) end

-- The numbers from 1 to n, each in place of the "%g" of a line.
local function lines(n, format) return httpd.run(("seq -f %s %d"):format(quote(format), n)) end

-- Starts a curl that makes the requests {target, data} one after another, and puts "|status|" after
-- each answer. The function that it gives waits for the end, and gives the answers.
local function startClient(name, requests)
  local options = {}
  for index, request in ipairs(requests) do
    options[index] = ('url = "%s"\nnoproxy = "*"\nwrite-out = "|%%{http_code}|"\n%s'):format(
      server:url(request[1]), request[2] and ('data = "%s"\n'):format(request[2]) or "")
  end
  local file, output = scratch(name, table.concat(options, "next\n")), scratch(name .. ".out")
  local process = io.popen(("unset LD_PRELOAD; %s --fail-early -K %s > %s 2> /dev/null"):format(
    httpd.CURL, quote(file), quote(output)))
  return function()
    process:close()
    local answers = {}
    for body, status in readFile(output):gmatch("(.-)|(%d%d%d)|") do
      answers[#answers + 1] = {status = tonumber(status), body = body}
    end
    return answers
  end
end

-- Two triples, of which no reader may ever see only one.
local function insertPair(graph, subject, n)
  local update = "INSERT DATA INTO <%s> { <%s> <urn:left> %d ; <urn:right> %d }"
  return {"/store?update", "sparql=" .. encode(update:format(graph, subject, n, n))}
end

local function query(text) return {"/store?query=" .. encode(text)} end

test("32 clients mix queries, updates and uploads", function()
  local CLIENTS, ROUNDS = 32, 8
  expectEqual(server:update("CREATE GRAPH <urn:shared>"), DONE)
  server:write("pages/count.lhtml", "<?lua print(#rdf.graph.triples(apache.args().graph)) ?>")

  local clients = {}
  for client = 1, CLIENTS do
    local own, requests = "urn:client" .. client, {}
    local function add(request, check)
      request.check = check or function(body) return body == "" end
      requests[#requests + 1] = request
    end
    for round = 1, ROUNDS do
      local size = client + round
      local document = lines(size, "<" .. own .. "> <urn:has> %g .")
      add{"/store?upload", "format=turtle&uri=" .. own .. "&rdf=" .. encode(document)}
      add(insertPair("urn:shared", own, round))
      add(query("SELECT ?n FROM <urn:shared> { <" .. own .. "> ?p ?n }"),
          function(body) return count(body, "<result>") == 2 * round end)
      add({"/store?graph=" .. own},
          function(body) return count(body, "<" .. own .. ">") == size end)
      add({"/store?graph=urn:shared"},
          function(body) return count(body, "urn:left") == count(body, "urn:right") end)
      add({"/count.lhtml?graph=" .. own}, function(body) return body == size .. "\n" end)
    end
    clients[client] = {requests = requests, finish = startClient("client" .. client, requests)}
  end

  for _, client in ipairs(clients) do
    local answers = client.finish()
    expectEqual(#answers, #client.requests)
    for index, request in ipairs(client.requests) do
      local answer = answers[index]
      assert(answer.status == 200 and request.check(answer.body), show{request[1], answer})
    end
  end
  expectEqual(count(server:triples("urn:shared"), "\n"), 2 * CLIENTS * ROUNDS)
end)

local function childId()
  return server:lua[[print(io.open("/proc/self/stat"):read("*n"))]]:match("%d+")
end

local function waitForEnd(child)
  httpd.waitUntil("the child is gone", function() return not httpd.exists("/proc/" .. child) end)
end

cases({
  {"a graceful restart keeps every update, and refuses none", true, function(child)
    server:signal("USR1")
    waitForEnd(child)
  end},
  {"a stop keeps every acknowledged update, and closes the store", false, function()
    server:stop()
    local dirtyFlag = httpd.run("od -An -j4 -N4 -tu4 " .. quote(server:path("data/test.db")))
    expectEqual(tonumber(dirtyFlag), 0)
    server:start()
  end},
  {"kill -9 of the child keeps every acknowledged update", false, function(child)
    httpd.run("kill -9 " .. child)
    waitForEnd(child)
  end},
}, function(refusesNone, interrupt)
  local child = childId()
  local graph, requests = "urn:child" .. child, {}
  expectEqual(server:update("CREATE GRAPH <" .. graph .. ">"), DONE)
  for n = 1, 400 do requests[n] = insertPair(graph, "urn:s", n) end
  local finish = startClient("writer", requests)
  httpd.waitUntil("updates arrive", function() return server:triples(graph) ~= "" end)
  interrupt(child)

  local answers = finish()
  local stored = server:triples(graph)
  for n, answer in ipairs(answers) do
    assert(answer.status == 200 or (answer.status == 0 and not refusesNone), show(answer))
    if answer.status == 200 then expectContains(stored, '<urn:right>  "' .. n .. '"') end
  end
  expectEqual(count(stored, "urn:left"), count(stored, "urn:right"))
  assert(childId() ~= child)
end)

test("50 MB are uploaded, and a slow reader of them stalls nobody", function()
  local TRIPLES = 100000
  local document = lines(TRIPLES, '<urn:item:%g> <urn:text> "' .. ("words "):rep(80) .. '" .')
  assert(#document > 50e6)
  server:uploadTurtle("urn:large", document)
  expectEqual(server:lua[[print(#rdf.graph.triples("urn:large"))]], TRIPLES .. "\n")

  -- This client stops reading, with most of its answer still to come.
  local reader = io.popen(("unset LD_PRELOAD; %s %s 2> /dev/null"):format(
    httpd.CURL, quote(server:url("/store?graph=urn:large"))))
  reader:read(1)
  expectEqual(server:fetch("/store?update", "-m", "60", "-d", "sparql=CREATE GRAPH <g>"), DONE)
  expectEqual(count(reader:read("*a"), "\n"), TRIPLES)
  reader:close()
end)
