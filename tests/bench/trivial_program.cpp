// The yardstick of the discovery goal: a program that does nothing and
// ends. Starting it is the least that running `java -version` costs.

int main()
{
    return 0;
}
