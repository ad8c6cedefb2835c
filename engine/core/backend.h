// SPDX-License-Identifier: MIT
// What the backend the program runs on offers its services. The desktop runs threads; the browser
// build has one thread, which the page's frames drive, so a service that would wait on a thread
// of its own does its work on the frames instead.
#pragma once

namespace rh {

bool backendHasThreads();

}  // namespace rh
