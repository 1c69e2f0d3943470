#pragma once

// Told after a settings record changed; it reads the record's getters again.
class ModelListener
{
public:
    virtual ~ModelListener() = default;
    virtual void on_change() = 0;
};
