-- The lobby's interface (scene.json holds it; the cells come from the template hall/room_cell):
-- a paged banner of news, the room list in a recycling list, each cell with the room's name, its
-- stake as a money text and its players as a count text; the echo button; a status line.
local ui = {}

-- The demo server names the rooms only; their stakes and player counts are the hall's own.
local STAKES = {50000, 1200000, 350000000}
local PLAYERS = {1234, 56789, 987}

local function say(text)
  print("hall: " .. text)
end

local function find(path)
  local go = GameObject.Find(path)
  if not go then error("lobby_ui: the scene has no " .. path) end
  return go
end

local function label(cell, name)
  return cell.transform:Find(name):GetComponent("Text")
end

-- rooms: a list of {id =, name =}. Fills the list and says what every shown cell holds.
function ui.show_rooms(rooms)
  ui.rooms = rooms
  local source = ReuseDataSources.Create()
  if not source:SetItemTemplatePath("hall/room_cell") then error("lobby_ui: no room cell template") end
  source:SerializedData(#rooms)
  source:ShowAll()
  source:SetResetItemLuaFunc(ui, "FillCell")
  local list = find("RoomList"):GetComponent("ReuseTableView")
  list.DataSourceDelegate = source
  for _, line in ipairs(ui.cell_lines()) do say("list cell " .. line) end
end

-- The list's reset function: `id` is the 1-based data id of the cell's place.
function ui:FillCell(cell, id)
  local room = self.rooms[id]
  cell:SetActive(true)
  label(cell, "Name").text = room.id .. " " .. room.name
  label(cell, "Money").text = UtilsTool.GetMoneyStringByLong(STAKES[room.id] or 0)
  label(cell, "Count").text = UtilsTool.ShortNumString(PLAYERS[room.id] or 0) .. " players"
end

-- "<cell name>: <room> | <money> | <count>" for each shown cell, top to bottom.
function ui.cell_lines()
  local content = find("RoomList"):GetComponent("ScrollRect").content
  local cells = {}
  for i = 0, content.childCount - 1 do
    local cell = content:GetChild(i)
    if cell.gameObject.activeSelf then cells[#cells + 1] = cell end
  end
  table.sort(cells, function(a, b)
    return a:GetComponent("RectTransform").anchoredPosition.y > b:GetComponent("RectTransform").anchoredPosition.y
  end)
  local lines = {}
  for _, cell in ipairs(cells) do
    lines[#lines + 1] = string.format("%s: %s | %s | %s", cell.name, label(cell.gameObject, "Name").text,
                                      label(cell.gameObject, "Money").text, label(cell.gameObject, "Count").text)
  end
  return lines
end

-- onEcho() runs on each click of the echo button.
function ui.on_echo(onEcho)
  find("EchoButton"):GetComponent("Button").onClick:AddListener(function()
    say("echo button clicked")
    onEcho()
  end)
end

-- A finger taps the echo button (pressed and released over it, through the input queue).
function ui.tap_echo()
  local button = find("EchoButton")
  local at = RectTransformUtility.WorldToScreenPoint(nil, button.transform.position)
  QzStandIn.Input.Press(at.x, at.y)
  QzStandIn.Input.Release(at.x, at.y)
end

local NEWS = {"Weekend tournament", "Double coins tonight", "Invite a friend"}
local PAGE_COLORS = {Color32(150, 70, 60, 255), Color32(60, 120, 90, 255), Color32(90, 70, 150, 255)}
local MARKER_ON, MARKER_OFF = Color32(255, 255, 255, 255), Color32(110, 110, 130, 255)

-- The banner's pages and markers; the markers light up with the page shown.
function ui.show_banner()
  local banner = find("Banner"):GetComponent("PageView")
  banner:SetResetItemHandler(function(index, page)
    page:SetActive(true)
    page:GetComponent("Image").color = PAGE_COLORS[index + 1]
    page.transform:Find("Title"):GetComponent("Text").text = NEWS[index + 1]
  end)
  local function light(current)
    for i, marker in ipairs(banner.mShowPageMarkers or {}) do
      marker.gameObject:GetComponent("Image").color = (i - 1 == current) and MARKER_ON or MARKER_OFF
    end
  end
  banner.OnPageChanged = function(index)
    light(index)
    say("banner page " .. (index + 1) .. ": " .. NEWS[index + 1])
  end
  banner:SetBanner(#NEWS)
  say("banner of " .. #NEWS .. " pages, one every 3 seconds")
end

function ui.status(text)
  find("Status"):GetComponent("Text").text = text
end

return ui
