-- The hall's lobby: logs in to the game server, asks for the room list, exchanges a few packets and
-- closes again. Every reply reaches this module on the main thread, one per frame.
--
-- The server's hall protocol:
--   (1, 1)    heartbeat from the server; answered by the connection itself, never seen here
--   (100, 1)  login with the user name as body; the reply says "welcome <name>", then the server
--             pushes a notice (300, 1)
--   (100, 2)  room list, header only; the reply holds "id:name" pairs joined by ";"
--   (200, *)  echo: the same ids, handle code, reserve and body come back at once
--   (201, *)  the same echo after a short delay
--
-- With the interface of the hall's scene (lobby_ui.lua), a banner pages through the news, the rooms
-- fill the recycling list and the echo goes out when the echo button is clicked; the lobby taps the button itself once the rooms
-- are shown. Without it (qzhost --boot) the echo goes out with the room request.
local lobby = {}

local HEARTBEAT_MAIN, HEARTBEAT_ASS = 1, 1
local LOBBY_MAIN, LOGIN_ASS, ROOMS_ASS = 100, 1, 2
local ECHO_MAIN, SLOW_ECHO_MAIN = 200, 201
local NOTICE_MAIN = 300

local USER = "guest"
local CHECK_CODE = 7

local function say(text)
  print("hall: " .. text)
end

local function interface()
  if not GameObject.Find("RoomList") then return nil end
  return require("hall.lobby_ui")
end

-- run(ip, port, done): done() is called once, after the connection has closed (or failed).
function lobby.run(ip, port, done)
  local ui = interface()
  if ui then ui.show_banner() end
  local sock = LuaUsage.SocketTemplate(LuaUsage.QZSocketType.Center, 30)
  sock.CheckCode = CHECK_CODE
  local finished = false
  local waiting = {}  -- replies still to come, by name

  local function finish()
    if finished then return end
    finished = true
    sock:DestroySelf()
    done()
  end

  local function got(name)
    waiting[name] = nil
    if next(waiting) == nil then
      say("everything answered, closing")
      sock:Close()  -- the state function hears false and finishes
    end
  end

  local function send_echo()
    sock:SendDataHIB(ECHO_MAIN, 5, 3, 99, "ping")
  end
  if ui then ui.on_echo(send_echo) end

  -- Default-handler road: the connection's own table, by main id and by (main id, assistant id).
  sock:AddProcess2(LOBBY_MAIN, LOGIN_ASS, function(p)
    say("login answered: " .. (p:GetData() or ""))
    -- Response-handler road: the handler is registered for the pair of the sent ids.
    waiting.rooms = true
    waiting.echo = true
    sock:SendDataP(LOBBY_MAIN, ROOMS_ASS, function(reply)
      local rooms, shown = {}, {}
      for room in (reply:GetData() or ""):gmatch("[^;]+") do
        rooms[#rooms + 1] = room
        local id, name = room:match("^(%d+):(.*)$")
        if id then shown[#shown + 1] = {id = tonumber(id), name = name} end
      end
      say("rooms: " .. table.concat(rooms, ", "))
      if ui then
        ui.show_rooms(shown)
        say("tapping the echo button")
        ui.tap_echo()
      end
      got("rooms")
    end)
    -- Main-id road: every packet of the echo's main id goes to this handler.
    if not ui then send_echo() end
    waiting.slow = true
    sock:SendDataB(SLOW_ECHO_MAIN, 1, "slow ping")
    got("login")
  end)
  sock:AddProcess1(NOTICE_MAIN, function(p)
    say("notice: " .. (p:GetData() or ""))
    got("notice")
  end)
  sock:AddProcess1(SLOW_ECHO_MAIN, function(p)
    say("slow echo: " .. (p:GetData() or ""))
    got("slow")
  end)
  sock:AddProcessMain(ECHO_MAIN, function(p)
    say(string.format("echo (%d, %d) handle %d reserve %d: %s", p.MainID, p.AssID, p.HandleCode, p.Reserve,
                      p:GetData() or ""))
    if ui then ui.status("echo: " .. (p:GetData() or "")) end
    got("echo")
  end)

  sock.ServerStateCall = function(state)
    if state then
      say("connected to " .. ip .. ":" .. port)
      sock:RegisterHeatBeat(HEARTBEAT_MAIN, HEARTBEAT_ASS)
      waiting.login = true
      waiting.notice = true
      say("logging in as " .. USER)
      sock:SendDataB(LOBBY_MAIN, LOGIN_ASS, USER)
    else
      if next(waiting) ~= nil then say("connection lost before every reply came") end
      say("connection closed")
      finish()
    end
  end

  sock:SetSeverAddress(ip, port)
  say("connecting to " .. ip .. ":" .. port)
  sock:ConnectSever()
end

return lobby
