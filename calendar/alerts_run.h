#pragma once
// qelcldr --alerts: the alerts without a screen. It waits and, at each timed
// reminder's time (less QEL_ALERT_MINUTES), prints the reminder's line and
// runs QEL_NOTIFY with it, until SIGTERM, SIGINT or SIGHUP ends it. The
// schedule is QELCLDR.SKD in the current directory, read again when the
// date changes or the file changed, as the menu shell reads its reminders.

#include <cstdio>

#include "platform/devices/clock.h"
#include "platform/dos/dos.h"
#include "platform/machine/end_signals.h"
#include "screenlib/alerts/alerts.h"

namespace qel {

// The exit status: 0 once ended by a signal (or with alerts off, told on
// standard error), kCommandFailed when the lines could not be printed.
// Pre: `signals` holds the ending signals back.
int RunAlerts(const Dos& dos, Clock& clock, AlertState& alerts, EndSignals& signals, std::FILE* out);

}  // namespace qel
