#pragma once

// Told when the user clicks the about box.
class AboutComponentListener
{
public:
    virtual ~AboutComponentListener() = default;
    virtual void on_about_closed() = 0;
};
