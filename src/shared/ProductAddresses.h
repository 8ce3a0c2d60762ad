#pragma once
// The product's two addresses: the maker's web page (shown in the message
// footer and the program information) and the feedback e-mail address.
#include <QString>

QString HomePageAddress();
QString FeedbackAddress();
