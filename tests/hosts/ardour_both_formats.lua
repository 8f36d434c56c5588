-- Drives Ardour headless (ardour7-lua) on a JACK server for
-- ardour_both_formats_test.sh: the VST3 and the LV2 in one session.
--
-- ardour7-lua ardour_both_formats.lua create FOLDER NAME URI PRESET_LABEL LEVEL
--   Creates the session with the MIDI tracks "VST3" and "LV2", each holding
--   that format of the plug-in. On "VST3" it loads the preset PRESET_LABEL
--   from Ardour's preset list (the plug-in's programs) and then sets "Op 1
--   Level" to LEVEL (normalised); rolls the transport for two seconds, saves,
--   quits.
-- ardour7-lua ardour_both_formats.lua reload FOLDER NAME URI
--   Loads the session in a new process, rolls the transport, saves, quits.
--
-- Both print "presets <count>" (the presets Ardour lists for the VST3), then
-- "param VST3 <index> <normalised value> <name>" for each of the VST3's first
-- parameters as Ardour holds them, and "preset VST3 <label>" for the preset
-- Ardour says was loaded last. Any failure prints "ERROR: ..." and exits 1.

local common = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "ardour_common.lua")
local die, save = common.die, common.save
local mode, folder, name, uri = common.arguments("ardour_both_formats.lua")

common.use_backend("JACK", "JACK")

local function roll()
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.usleep(2000000)
	Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.usleep(300000)
end

local function track_named(wanted)
	for track in Session:get_tracks():iter() do
		if track:name() == wanted then
			return track
		end
	end
	die("no track " .. wanted)
end

-- The index of the VST3 parameter with the given name.
local function parameter_index(plugin, wanted)
	for i = 0, plugin:parameter_count() - 1 do
		local _, descriptor = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
		if descriptor[2].label == wanted then
			return i
		end
	end
	die("the VST3 has no parameter " .. wanted)
end

local function report()
	local processor = track_named("VST3"):nth_plugin(0)
	local plugin = processor:to_insert():plugin(0)
	-- Ardour names a VST3 program "VST3-P:<class id>:<index, four digits>".
	local presets = 0
	local first = plugin:preset_by_label(arg[5] or "Bass — Sub Boom")
	if first and first.valid then
		local prefix = first.uri:gsub("%d%d%d%d$", "")
		for i = 0, 999 do
			local p = plugin:preset_by_uri(prefix .. string.format("%04d", i))
			if p and p.valid then
				presets = presets + 1
			end
		end
	end
	print(string.format("presets %d", presets))
	for i = 0, 69 do
		local _, descriptor = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
		local value = ARDOUR.LuaAPI.get_processor_param(processor, i, true)
		print(string.format("param VST3 %d %.9g %s", i, value, descriptor[2].label))
	end
	local last = plugin:last_preset()
	print(string.format("preset VST3 %s", last.valid and last.label or "-"))
end

if mode == "create" then
	local preset_label, level = arg[5], tonumber(arg[6])
	common.create(folder, name)
	for _, format in ipairs({ { "VST3", "Velmora Synth", ARDOUR.PluginType.VST3 }, { "LV2", uri, ARDOUR.PluginType.LV2 } }) do
		local info = ARDOUR.LuaAPI.new_plugin_info(format[2], format[3])
		if info:isnil() then
			die("Ardour does not find the " .. format[1])
		end
		local list = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
			ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, format[1],
			ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
		if list:size() ~= 1 then
			die("Ardour could not create the track " .. format[1])
		end
	end

	local processor = track_named("VST3"):nth_plugin(0)
	local plugin = processor:to_insert():plugin(0)
	local preset = plugin:preset_by_label(preset_label)
	if not (preset and preset.valid) then
		die("Ardour does not list the preset " .. preset_label .. " for the VST3")
	end
	if not plugin:load_preset(preset) then
		die("Ardour could not load the preset " .. preset_label)
	end
	ARDOUR.LuaAPI.usleep(300000)
	local index = parameter_index(plugin, "Op 1 Level")
	ARDOUR.LuaAPI.set_processor_param(processor, index, level)
	roll()
	report()
	save()
elseif mode == "reload" then
	common.load(folder, name)
	roll()
	report()
	save()
else
	die("unknown mode " .. mode)
end

close_session()
