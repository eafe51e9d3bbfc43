#pragma once

#include <QString>

// Gives the Secret Service items that carry the attributes server = service and user = key the label
// label, the name a keyring manager shows. The attributes stay, so readers find the items as before.
// Items the store keeps locked, and stores other than the Secret Service, are left as they are.
void labelSecretItems(const QString& service, const QString& key, const QString& label);
