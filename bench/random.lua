-- random(seed) gives a function that draws from 1 to n: the same numbers on every machine.
return function(seed)
  local state = seed
  return function(n)
    state = state * 48271 % 2147483647
    return state % n + 1
  end
end
