-- The table of results, in Markdown.
local report = {}

local rows = {{"workload", "measured", "against", "result", "target", ""}}

local function duration(seconds)
  if seconds >= 1 then return ("%.2f s"):format(seconds) end
  return (seconds < 0.1 and "%.1f ms" or "%.0f ms"):format(seconds * 1000)
end

-- `target` is {atMost = limit} or {atLeast = limit}, perhaps with the result's `unit`.
function report.add(name, result, target, measured, against)
  local unit, limit = target.unit and " " .. target.unit or "", target.atMost or target.atLeast
  local met = result == limit or (result < limit) == (target.atMost ~= nil)
  rows[#rows + 1] = {name, measured or "", against or "", ("%.2f%s"):format(result, unit),
                     (target.atMost and "at most " or "at least ") .. limit .. unit,
                     met and "met" or "MISSED"}
end

function report.addRatio(name, target, seconds, otherSeconds)
  report.add(name, seconds / otherSeconds, target, duration(seconds), duration(otherSeconds))
end

-- For what has only to work; if it did not, the run has ended with an error.
function report.addWorking(name, seconds)
  rows[#rows + 1] = {name, duration(seconds), "", "same rows", "works", "met"}
end

function report.print()
  local widths, rule = {}, {}
  for _, row in ipairs(rows) do
    for column, cell in ipairs(row) do widths[column] = math.max(widths[column] or 0, #cell) end
  end
  for column, width in ipairs(widths) do rule[column] = ("-"):rep(width) end
  table.insert(rows, 2, rule)
  for _, row in ipairs(rows) do
    for column, cell in ipairs(row) do io.write("| ", cell, (" "):rep(widths[column] - #cell + 1)) end
    io.write("|\n")
  end
end

return report
