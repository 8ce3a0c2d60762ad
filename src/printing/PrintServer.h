#pragma once
// What the print server said to the last job handed to it.

#include <QString>

// The print server's reason for refusing the last job this thread handed
// it (a queue that rejects jobs, a queue that is gone, a server that is not
// running); empty when it took the job or when there is no print server.
// Ask right after QPainter::end() of a job printed to a queue.
QString LastJobRefusal();
