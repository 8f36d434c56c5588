-- Helpers shared by the Ardour scripts of the host tests (ardour_session.lua,
-- ardour_both_formats.lua), which load it from their own folder with dofile.
-- Every failure prints "ERROR: ..." and exits with status 1.

local common = {}

function common.die(message)
	print("ERROR: " .. message)
	os.exit(1)
end

-- The arguments every script takes first, MODE FOLDER NAME URI; without them
-- it dies with the script's usage line.
function common.arguments(script)
	local mode, folder, name, uri = arg[1], arg[2], arg[3], arg[4]
	if not (mode and folder and name and uri) then
		common.die("usage: " .. script .. " create|reload FOLDER NAME URI ...")
	end
	return mode, folder, name, uri
end

-- Chooses Ardour's audio backend by its name ("JACK", "None (Dummy)").
function common.use_backend(backend, what)
	if not AudioEngine:set_backend(backend, "", "") then
		common.die("Ardour has no " .. what .. " backend")
	end
end

function common.save()
	if Session:save_state("", false, false, false, false, false) ~= 0 then
		common.die("Ardour could not save the session")
	end
end

function common.create(folder, name)
	if not create_session(folder, name, 48000) then
		common.die("Ardour could not create the session in " .. folder)
	end
end

function common.load(folder, name)
	if not load_session(folder, name) then
		common.die("Ardour could not load the session in " .. folder)
	end
end

return common
