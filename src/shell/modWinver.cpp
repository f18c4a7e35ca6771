#include "shell/modWinver.h"

short OSTypeCodeFrom(const OSVersionInfo& v)
{
    const int build = v.build & 0xFFFF;
    switch (v.platformId) {
    case 0:
        return 1;
    case 1:
        if (build >= 3000) return 30;
        if (build >= 1998) return 20;
        if (build >= 1111) return 15;
        return 10;
    case 2:
        if (build < 2000) return 40;
        if (build < 2500) return 50;
        if (build < 3500) return (v.suiteMask & 0x200) ? 62 : 64;
        if (build < 6000) return 70;
        switch (v.minorVersion) {
        case 0: return v.productType == 1 ? 80 : 100;
        case 1: return v.productType == 1 ? 90 : 105;
        case 2: return 110;
        default: return 999;
        }
    default:
        return -1;
    }
}

short GetOSTypeCode()
{
    // This platform has no such version query. The classic query answers every current desktop
    // system as NT 6.2 workstation, so that is what the program reports; the text box then keeps
    // its input mode across focus changes, as it does on every current system.
    OSVersionInfo v;
    v.platformId = 2;
    v.build = 9200;
    v.minorVersion = 2;
    v.productType = 1;
    return OSTypeCodeFrom(v);
}
