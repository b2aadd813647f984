-- A downloaded module: shipped scrambled as data/NativeFiles/Android/Src/hall/secret.luac
-- (tools/scramble writes it from this file).
local secret = {}

secret.text = "the downloaded module was unscrambled"
secret.rooms = { "Dou Dizhu", "Mahjong", "Texas Hold'em" }

return secret
