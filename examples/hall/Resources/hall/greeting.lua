-- A module built into the application as a text asset.
local greeting = {}

greeting.text = "welcome to the hall"

function greeting.describe(name)
  return string.format("%s (module %s)", greeting.text, name)
end

return greeting
