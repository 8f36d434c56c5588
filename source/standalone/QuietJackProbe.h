#pragma once

// JUCE's JACK device type opens a client once per scan to list the servers'
// ports; on a machine where no JACK server runs, libjack prints "Cannot connect
// to server socket ... jack server is not running or cannot be started" to
// stderr for each of those attempts. This hands libjack a message function
// that prints nothing until JUCE, once it has connected to a server, installs
// its own. Does nothing where libjack is not installed.
namespace quietjack
{
void silenceProbeMessages();
}
