-- Timing. A round gives a count as well as a time, and counts that should agree must.
local instruments = require "instruments"

local measure = {}

function measure.progress(format, ...) io.stderr:write(format:format(...), "\n") end

function measure.requireEqual(name, count, expected)
  if count ~= expected then error(("%s: %d rows where %d were expected"):format(name, count, expected), 0) end
end

local function median(values)
  table.sort(values)
  return values[math.ceil(#values / 2)]
end

-- Each of `...` is called with the round's number, and returns the work to be timed. They take
-- turns, so that whatever else the machine does slows them alike. Returns the median seconds of each.
function measure.medians(name, rounds, ...)
  local preparers, times, agreed = {...}, {}, nil
  for round = 1, rounds do
    for i, prepare in ipairs(preparers) do
      local work = prepare(round)
      collectgarbage()
      local start = instruments.now()
      local count = work()
      times[i] = times[i] or {}
      times[i][round] = instruments.now() - start
      if i == 1 then agreed = count end
      measure.requireEqual(name, count, agreed)
    end
  end
  if agreed == 0 then error(name .. ": no rows", 0) end

  local shown = {}
  for i = 1, #times do
    times[i] = median(times[i])
    shown[i] = ("%9.1f ms"):format(times[i] * 1000)
  end
  measure.progress("%-40s%9d rows %s", name, agreed, table.concat(shown))
  return unpack(times)
end

return measure
