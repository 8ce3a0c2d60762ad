#pragma once
// The four-line footer "Copy All" appends to a cleaned message.
#include <QString>


QString FooterURL();
QString FooterStr();
