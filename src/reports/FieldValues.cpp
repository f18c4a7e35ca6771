#include "reports/FieldValues.h"
#include "core/text/VbConv.h"

namespace kw::reports {

double FieldNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : kw::text::Val(v.toString());
}

QString FieldText(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

} // namespace kw::reports
