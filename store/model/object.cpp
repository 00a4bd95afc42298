/*
 * Writes a native value as text, in a format chosen by its datatype; whatever is no integer,
 * double or boolean is taken for a dateTime.
 */
#include "store/model/object.h"

#include "store/support/date_time.h"
#include "store/support/numbers.h"
#include "store/support/text.h"

namespace orlax {

std::string nativeText(const DBobject& value) {
  if (value.datatype == wellKnown.xsdInteger) return std::to_string(value.integer());
  if (value.datatype == wellKnown.xsdDouble) return formatDouble(value.real());
  if (value.datatype == wellKnown.xsdBoolean) return std::string(booleanText(value.boolean()));
  // dateTime() returns -1 both for this payload and for an invalid date, so the payload itself
  // must be tested.
  if (value.payload == DBobject::kLastSecondOf1969) return formatInstant(value.dateTime());
  return formatDateTime(value.dateTime());
}

}  // namespace orlax
