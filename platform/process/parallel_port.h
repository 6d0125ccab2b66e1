#pragma once
// The first parallel port, LPT1, and the command interpreter's one job here:
// "/C COPY file LPT1/B", a byte-for-byte copy of a file to the printer.
//
// ZELK_LPT1 names what stands for LPT1: a device or file path, or
// "cups:QUEUE", which hands the bytes unchanged to that CUPS queue as a raw
// job (lp -d QUEUE -o raw, started with an argument list). Without it the
// port is /dev/usb/lp0 when that exists, else /dev/lp0. Nothing goes
// through a shell or a printer driver.
#include <string>
#include <string_view>

namespace platform::process {

// What stands for LPT1 now ("cups:QUEUE" or a host path).
std::string lptTarget();

// The printer is ready: the device can be opened for writing without
// blocking (a file named by ZELK_LPT1 counts, as it can be made), or the
// queue accepts jobs.
bool lptReady();

// Copies the file (a DOS path) byte for byte to LPT1, appending to a file
// that stands for it. 0 when every byte was handed over, else an errno-style
// code: EIO when the queue refused the job, ETIMEDOUT when the printer took
// nothing for stallSeconds.
inline constexpr double kPrinterStallSeconds = 60;
int copyToLpt(std::string_view dosFile, double stallSeconds = kPrinterStallSeconds);

// The command interpreter with its parameters, as a program runs it and
// waits: only "/C COPY file LPT1/B" (also LPT1: and without /B) is known,
// and it becomes copyToLpt. The exit status: 0 done, 1 the copy failed,
// -1 a command the platform does not offer.
int runShell(std::string_view parameters);

}  // namespace platform::process
