#pragma once
// What Qt says on the program's standard error, said as the desktop display says it: a request
// the X server refuses is told once (one fault brings a train of refusals) and the run goes on;
// a lost window system ends the run with exit code 0, as every end of the program does, where Qt
// would end it with a failure (SIGPIPE is ignored, so that the broken connection reaches Qt).
// Everything else Qt says passes as Qt formats it.

namespace rt::display {

void InstallQtMessages();

}  // namespace rt::display
