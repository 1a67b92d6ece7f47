#pragma once

namespace tv::containers {

/// Registers the container report windows: containers on consignment and
/// the container statement.
void RegisterContainerReportWindows();

}  // namespace tv::containers
