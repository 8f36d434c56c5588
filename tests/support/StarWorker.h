#pragma once

// A second program for the tests of instances that share one data folder: the
// test binary started again as
//   velmora_tests --star-worker DATA_FOLDER SYNC_FOLDER FIRST COUNT PEERS
// builds a processor on DATA_FOLDER, waits for the file "go" in SYNC_FOLDER,
// stars the factory presets FIRST .. FIRST + COUNT - 1, leaves "done-FIRST"
// in SYNC_FOLDER, waits until PEERS such files are there, reads the folder
// again and prints "stars N" with the number of favourites it then shows.
namespace starworker
{
constexpr const char* kOption = "--star-worker";

// Runs the worker when argv asks for it; returns its exit code, or -1 when
// argv does not ask for a worker.
int runIfAsked (int argc, char** argv);
} // namespace starworker
