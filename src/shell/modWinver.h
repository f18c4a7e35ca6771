#pragma once
// The operating-system type code the typed text box reads (g_iOSType).

// Code of the platform version, read once at start-up.
short GetOSTypeCode();

// Extended version information as the classic version query reports it.
struct OSVersionInfo {
    int platformId = 0;      // 0 16-bit hosted, 1 consumer family, 2 NT family
    int build = 0;           // build number; its low 16 bits count
    int minorVersion = 0;
    int suiteMask = 0;       // &H200: personal edition
    int productType = 0;     // 1: workstation
};
// The code of a version: the classic table (10..999), 1 for platform 0, -1 for an unknown platform.
short OSTypeCodeFrom(const OSVersionInfo& v);
