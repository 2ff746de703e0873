#pragma once


const char* GameTitle();

