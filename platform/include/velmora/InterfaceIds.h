#pragma once
// Identifiers under which the host hands out the sibling modules' interfaces. Compared as text by
// the host; two of them end in a letter that is not a hexadecimal digit, and are used as written.

namespace velmora::interface_ids {

inline constexpr char kApplicationEcs[] = "b07ae9f6-1488-11ec-8a6e-cb39452469db";
inline constexpr char kLogger[] = "0df9b510-10ad-11ec-b130-b7c7517dbf27";
inline constexpr char kEventDispatcher[] = "29d4cb72-10b1-11ec-8096-0f412cea498d";
inline constexpr char kSdkWrapper[] = "d5faa1b9-d1ab-47dc-befd-3ff47d5e6757";
inline constexpr char kApplicationSettings[] = "e7c98c2c-210e-11ec-9dbe-2fa4f3e3a666";
inline constexpr char kAlertManager[] = "579b454a-35a5-11ec-81ac-cf058ce6ce2d";
inline constexpr char kMarkers[] = "a3adfade-1adb-11ec-9631-af5a9cdf684m";
inline constexpr char kRoutes[] = "a3adfade-1adb-11ec-9631-af5a9cdf684q";
inline constexpr char kSensorManager[] = "aff4b074-7e92-11ec-a58d-0b53fe966ce3";
inline constexpr char kSynchronization[] = "6d263392-d78a-11ed-8bd4-bb7ad0bd52b1";
inline constexpr char kLogbook[] = "5c2a24f6-21db-11ec-870e-03438cd8312c";
inline constexpr char kNavtex[] = "0748f206-ac6f-4793-96fa-a94877a1d9e8";
inline constexpr char kRadar[] = "63bbd514-2d0d-11ed-98dc-432031f00fa4";
// Ours: the host hands the bridge module between workstations under it.
inline constexpr char kBridge[] = "c41e7f0a-3b52-4d7e-9a61-5f0e2b8d7c13";

} // namespace velmora::interface_ids
