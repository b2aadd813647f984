-- Boot text of the example hall (scene.json carries the same text; qzhost --boot runs this file).
local greeting = require "hall.greeting"
print("hall: " .. greeting.describe("hall.greeting"))

local secret = require "hall.secret"
print("hall: " .. secret.text .. "; rooms: " .. table.concat(secret.rooms, ", "))

local host = LuaUsage.LuaEnvManager.Instance
local waiting = 2

local function one_done()
  waiting = waiting - 1
  if waiting == 0 then
    print("hall: done, quitting")
    Application.Quit(0)
  end
end

Frame = Frame or {}
function Frame.MessageToLua(json)
  print("hall: native message " .. json)
  local frame = Application.frameCount
  host:RunInMain(function()
    print(string.format("hall: queued work ran %d frame(s) after the message", Application.frameCount - frame))
    one_done()
  end)
end

local port = tonumber(os.getenv("QZ_DEMO_PORT") or "")
if port then
  require("hall.lobby").run("127.0.0.1", port, one_done)
else
  print("hall: no demo server given (QZ_DEMO_PORT); the lobby is skipped")
  one_done()
end
