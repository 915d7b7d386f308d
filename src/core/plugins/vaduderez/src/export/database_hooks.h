/*
 * Declares a class of static functions alone, so callers need no instance and the class keeps
 * nothing between calls. The type of the model object picks the overload, and the insert, update
 * and delete families cover the same seven types. A further type that is to be handled on its own
 * needs an overload in all three.
 */
#pragma once

#include <boost/optional/optional.hpp>

#include "kestplugin/plugin_api.h"
#include "model/topology.h"

namespace ESXI_Vaduderez {

/// The points at which objects enter, change and leave the model. Storing records is the database layer's business, so
/// each of these at most writes a trace line, and succeeds.
class PLUGIN_API DatabaseHooks {
public:
    // The bool has no name and the definitions do not use it, so either value gives the same
    // result.
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviPlugin&, bool);
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviAdapter&, bool);
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviBBU&, bool);
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviEnclosure&, bool);
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviPhysicalDrive&, bool);
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviLogicalDrive&, bool);
    static PI::_ERROR_CODE InsertObjectToDatabase(const CVizirAzidodaZeviArray&, bool);

    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviPlugin&);
    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviAdapter&);
    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviBBU&);
    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviEnclosure&);
    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviPhysicalDrive&);
    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviLogicalDrive&);
    static PI::_ERROR_CODE UpdateObjectInDatabase(const CVizirAzidodaZeviArray&);

    static PI::_ERROR_CODE DeleteObjectFromDatabase(const CVizirAzidodaZeviPlugin&);
    // The one overload that can be called without an object, by passing boost::none. A filled
    // optional refers to the caller's adapter and copies nothing, so the adapter has to exist
    // until the call returns.
    static PI::_ERROR_CODE DeleteObjectFromDatabase(boost::optional<const CVizirAzidodaZeviAdapter&>);
    static PI::_ERROR_CODE DeleteObjectFromDatabase(const CVizirAzidodaZeviBBU&);
    static PI::_ERROR_CODE DeleteObjectFromDatabase(const CVizirAzidodaZeviEnclosure&);
    static PI::_ERROR_CODE DeleteObjectFromDatabase(const CVizirAzidodaZeviPhysicalDrive&);
    static PI::_ERROR_CODE DeleteObjectFromDatabase(const CVizirAzidodaZeviLogicalDrive&);
    static PI::_ERROR_CODE DeleteObjectFromDatabase(const CVizirAzidodaZeviArray&);

    static PI::_ERROR_CODE InsertAdapterPdToLdAssociationsToDb(const CVizirAzidodaZeviAdapter&);
};

}  // namespace ESXI_Vaduderez
