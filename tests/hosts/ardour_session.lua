-- Drives Ardour headless (ardour7-lua, dummy backend) for ardour_session_test.sh.
--
-- ardour7-lua ardour_session.lua create FOLDER NAME URI PRESET_URI ID=VALUE...
--   Creates the session with two MIDI tracks holding the LV2 plug-in: on
--   "Values" it sets each ID to VALUE through Ardour's control of that LV2
--   property; on "Preset" it loads the LV2 preset PRESET_URI through Ardour's
--   preset mechanism. Lets the engine run, saves, quits.
-- ardour7-lua ardour_session.lua reload FOLDER NAME URI
--   Loads the session in a new process, lets the engine run, saves it again
--   (Ardour asks each plug-in instance for its state once more), quits.
--
-- Both print "plugin <track> <processor id>" per track, "control <track> <id>
-- <value>" for every LV2 property as Ardour's controls hold it, and "preset
-- <track> <label>" for the preset Ardour says was loaded last. Any failure
-- prints "ERROR: ..." and exits with status 1.

local common = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "ardour_common.lua")
local die, save = common.die, common.save
local mode, folder, name, uri = common.arguments("ardour_session.lua")

local property_prefix = "property-" .. uri .. ":"

-- The LV2 property controls of a plug-in insert, by parameter ID.
local function property_controls(processor)
	local automatable = processor:to_automatable()
	local controls = {}
	for parameter in automatable:all_automatable_params():iter() do
		local control = automatable:automation_control(parameter, false)
		if not control:isnil() then
			local control_name = control:name()
			if control_name:sub(1, #property_prefix) == property_prefix then
				controls[control_name:sub(#property_prefix + 1)] = control
			end
		end
	end
	return controls
end

local function report(track)
	local processor = track:nth_plugin(0)
	if processor:isnil() then
		die("track " .. track:name() .. " holds no plug-in")
	end
	print(string.format("plugin %s %s", track:name(), processor:to_stateful():id():to_s()))
	local ids = {}
	for id, _ in pairs(property_controls(processor)) do
		ids[#ids + 1] = id
	end
	table.sort(ids)
	local controls = property_controls(processor)
	for _, id in ipairs(ids) do
		print(string.format("control %s %s %.9g", track:name(), id, controls[id]:get_value()))
	end
	local last = processor:to_insert():plugin(0):last_preset()
	print(string.format("preset %s %s", track:name(), last.valid and last.label or "-"))
end

-- The engine processes the plug-ins only while it runs; give it a second.
local function let_engine_run()
	ARDOUR.LuaAPI.usleep(1000000)
end

common.use_backend("None (Dummy)", "dummy")

if mode == "create" then
	local preset_uri = arg[5]
	common.create(folder, name)
	local info = ARDOUR.LuaAPI.new_plugin_info(uri, ARDOUR.PluginType.LV2)
	if info:isnil() then
		die("Ardour does not find the LV2 plug-in " .. uri)
	end

	local tracks = {}
	for _, track_name in ipairs({ "Values", "Preset" }) do
		local list = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
			ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, track_name,
			ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
		for track in list:iter() do
			tracks[track_name] = track
		end
		if not tracks[track_name] then
			die("Ardour could not create the MIDI track " .. track_name)
		end
	end

	local controls = property_controls(tracks.Values:nth_plugin(0))
	for i = 6, #arg do
		local id, value = arg[i]:match("^([%w_]+)=(.+)$")
		if not (id and controls[id]) then
			die("no LV2 property control for '" .. arg[i] .. "'")
		end
		controls[id]:set_value(tonumber(value), PBD.GroupControlDisposition.NoGroup)
	end

	local plugin = tracks.Preset:nth_plugin(0):to_insert():plugin(0)
	local preset = plugin:preset_by_uri(preset_uri)
	if not (preset and preset.valid) then
		die("Ardour does not list the preset " .. tostring(preset_uri))
	end
	if not plugin:load_preset(preset) then
		die("Ardour could not load the preset " .. preset_uri)
	end

	let_engine_run()
	report(tracks.Values)
	report(tracks.Preset)
	save()
elseif mode == "reload" then
	common.load(folder, name)
	let_engine_run()
	local found = 0
	for track in Session:get_tracks():iter() do
		report(track)
		found = found + 1
	end
	if found ~= 2 then
		die("the reloaded session holds " .. found .. " tracks, expected 2")
	end
	save()
else
	die("unknown mode " .. mode)
end

close_session()
