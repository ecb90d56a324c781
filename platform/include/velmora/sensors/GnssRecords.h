#pragma once
// The GNSS records (mode indicator, datum) live with the other sensor records.

#include <velmora/sensors/SensorRecords.h>
