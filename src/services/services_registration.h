// What the program registers before the bootstrap runs, once per App: the services'
// bootstrap modules (AdsManagerInitModule, IAPManagerInitModule, FacebookInitModule,
// AdjustInitModule), their data assets ("AdsData", "IAPSettings"), the fake ad network's
// canvas template ("AdsDummyCanvas") and the consent scene ("GDPR").
#pragma once

void RegisterServices();
