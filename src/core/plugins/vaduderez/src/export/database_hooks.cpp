/*
 * Answers the notices that an object was inserted, updated or deleted with ERR_SUCCESS and stores
 * nothing. Those for batteries, enclosures, physical drives and arrays go through Traced, which
 * logs the call, while those for plug-ins, adapters and logical drives return at once without a
 * trace line. No function here reads the object it is given, so the calls need no particular
 * order.
 */
#include "export/database_hooks.h"

#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

// The one result of all these functions, and the value that the leaving trace lines show.
constexpr PI::_ERROR_CODE kDone = PI::ERR_SUCCESS;

// Writes the entering line and, if `leave` is given, a leaving line whose %d stands for the result
// streamed in after it. Without `leave` the second line is skipped, so null is not passed to
// TraceCall. A text given as `leave` needs a placeholder for that one value.
PI::_ERROR_CODE Traced(const char* enter, const char* leave = nullptr)
{
    TraceCall(enter);
    if (leave) TraceCall(leave) << kDone;
    return kDone;
}

}  // namespace

PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviPlugin&, bool) { return kDone; }

PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviAdapter&, bool) { return kDone; }

// Among the inserts, the battery's is the one that logs leaving as well as entering. Its update
// and its delete do the same.
PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviBBU&, bool)
{
    return Traced("ENTER InsertObjectToDatabase (BBU) ()", "LEAVE InsertObjectToDatabase (BBU) () -> %d");
}

PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviEnclosure&, bool)
{
    return Traced("ENTER InsertObjectToDatabase (Enclosure) ()");
}

PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviPhysicalDrive&, bool)
{
    return Traced("ENTER InsertObjectToDatabase (PhysicalDisk) ()");
}

PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviLogicalDrive&, bool) { return kDone; }

PI::_ERROR_CODE DatabaseHooks::InsertObjectToDatabase(const CVizirAzidodaZeviArray&, bool)
{
    return Traced("ENTER InsertObjectToDatabase (Array) ()");
}

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviPlugin&) { return kDone; }

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviAdapter&) { return kDone; }

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviBBU&)
{
    return Traced("ENTER UpdateObjectInDatabase (BBU) ()", "LEAVE UpdateObjectInDatabase (BBU) () -> %d");
}

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviEnclosure&)
{
    return Traced("ENTER UpdateObjectInDatabase (Enclosure) ()");
}

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviPhysicalDrive&)
{
    return Traced("ENTER UpdateObjectInDatabase (PhysicalDisk) ()");
}

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviLogicalDrive&) { return kDone; }

PI::_ERROR_CODE DatabaseHooks::UpdateObjectInDatabase(const CVizirAzidodaZeviArray&)
{
    return Traced("ENTER UpdateObjectInDatabase (Array) ()");
}

PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(const CVizirAzidodaZeviPlugin&) { return kDone; }

// The argument is not looked at, so an empty optional succeeds just as an adapter does.
PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(boost::optional<const CVizirAzidodaZeviAdapter&>)
{
    return kDone;
}

PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(const CVizirAzidodaZeviBBU&)
{
    return Traced("ENTER DeleteObjectFromDatabase (BBU) ()", "LEAVE DeleteObjectFromDatabase (BBU) () -> %d");
}

PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(const CVizirAzidodaZeviEnclosure&)
{
    return Traced("ENTER DeleteObjectFromDatabase (Enclosure) ()");
}

PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(const CVizirAzidodaZeviPhysicalDrive&)
{
    return Traced("ENTER DeleteObjectFromDatabase (PhysicalDisk) ()");
}

PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(const CVizirAzidodaZeviLogicalDrive&) { return kDone; }

PI::_ERROR_CODE DatabaseHooks::DeleteObjectFromDatabase(const CVizirAzidodaZeviArray&)
{
    return Traced("ENTER DeleteObjectFromDatabase (Array) ()");
}

// Returns success without a trace line, like the other functions that take an adapter.
PI::_ERROR_CODE DatabaseHooks::InsertAdapterPdToLdAssociationsToDb(const CVizirAzidodaZeviAdapter&) { return kDone; }

}  // namespace ESXI_Vaduderez
