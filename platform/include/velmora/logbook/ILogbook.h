#pragma once
// The logbook store module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <memory>

class ILogBook {
public:
    virtual ~ILogBook() = default;
};

class ILogbookPlugin : public ISharedInterface {
public:
    virtual std::weak_ptr<ILogBook> getLogBook() = 0;
};
