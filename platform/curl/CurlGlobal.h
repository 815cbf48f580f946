// libcurl's process-wide set-up, in one place for every user of libcurl here (the download
// engine, the request routines, the plain GET). Made once, on first use, from any thread; never
// torn down, since another thread may still be transferring when the process ends.
#pragma once

// True when libcurl is ready for use.
bool EnsureCurlGlobal();
