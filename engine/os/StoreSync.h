#pragma once
// Tells the platform that the preference store's file changed on disk. The desktop needs nothing
// more; a browser copies the store's folder back into its IndexedDB.
namespace nw::os {

void StoreWritten();

}  // namespace nw::os
