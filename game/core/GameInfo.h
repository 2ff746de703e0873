#pragma once


const char* GameTitle();
// What the game's web requests name themselves to the servers.
const char* GameUserAgent();

