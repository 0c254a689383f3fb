#pragma once
// --report FILE: the run's summary (RunReport) written as one JSON object when the program ends.
#include <string>

namespace earshot {
struct RunReport;
}

namespace earshot::app {

// Writes the report; on failure logs one error naming the file and returns false.
bool WriteReportFile(const std::string& path, const RunReport& report);

} // namespace earshot::app
